# Sourced by the command benchmarks: runs every command of the caller's names array
# $rounds times, the commands taking turns so that drift of the machine spreads over all
# of them. The caller defines run_once NAME, printing the microseconds and peak KiB of one
# run; afterwards best, median and peak hold each command's figures.
take_turns() {
  declare -gA best median peak
  local -A times
  local r n micros kib
  for ((r = 0; r < rounds; ++r)); do
    for n in "${names[@]}"; do
      read -r micros kib < <(run_once "$n")
      times[$n]+="$micros "
      if [ -z "${best[$n]:-}" ] || [ "$micros" -lt "${best[$n]}" ]; then best[$n]=$micros; fi
      if [ -z "${peak[$n]:-}" ] || [ "$kib" -gt "${peak[$n]}" ]; then peak[$n]=$kib; fi
    done
  done
  # A shared machine slows single runs down at random: the median says more than the best.
  for n in "${names[@]}"; do
    median[$n]=$(printf '%s\n' ${times[$n]} | sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }')
  done
}
