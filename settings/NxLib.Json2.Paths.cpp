// Dotted paths: "ui.main_window.width", "hashes[0]".

#include <charconv>
#include <limits>
#include <optional>

#include "NxLib.Json2.h"

namespace {

// One throw point, so every path syntax error carries the same type and message.
[[noreturn]] void MalformedPath() { throw EJsonBadPath("Malformed path."); }

// One step of a path: a member name or an element (or member) position.
struct TPathStep {
  bool IsIndex = false;
  // Views into the caller's path, so the steps must not outlive the path string.
  std::string_view Name;
  std::int64_t Index = 0;
};

// A whole number, optionally signed; positions beyond any container stay out of range.
std::int64_t ParseIndex(std::string_view AText) {
  // "+5" gives 5 and "-3" gives -3, which ChildByIndex then rejects; "-", "1a" or "--1" throw,
  // because from_chars on an unsigned type must consume every remaining character.
  std::string_view digits = AText;
  const bool negative = !digits.empty() && digits[0] == '-';
  if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) digits.remove_prefix(1);
  if (digits.empty()) MalformedPath();
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (end != digits.data() + digits.size()) MalformedPath();
  // Anything above int's range, where Count lives, collapses to -1 or the largest int64, both of
  // which miss every position instead of wrapping.
  if (ec == std::errc::result_out_of_range || value > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
    return negative ? -1 : std::numeric_limits<std::int64_t>::max();
  return negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
}

// Splits a reading path into steps; the whole path is checked before anything is read.
std::vector<TPathStep> ReadPath(std::string_view APath) {
  // For "hashes[0].x" the steps are name "hashes", index 0, name "x"; empty names from ".." or a
  // leading "." are dropped, and a name may follow "]" directly.
  std::vector<TPathStep> steps;
  std::size_t nameStart = 0;
  auto endName = [&](std::size_t AEnd) {
    if (AEnd > nameStart) steps.push_back({false, APath.substr(nameStart, AEnd - nameStart), 0});
  };
  for (std::size_t i = 0; i < APath.size(); ++i) {
    const char c = APath[i];
    if (c == '.') {
      endName(i);
      nameStart = i + 1;
    } else if (c == '[') {
      endName(i);
      const std::size_t close = APath.find(']', i + 1);
      if (close == std::string_view::npos) MalformedPath();
      steps.push_back({true, {}, ParseIndex(APath.substr(i + 1, close - i - 1))});
      i = close;
      nameStart = i + 1;
    } else if (c == ']') {
      MalformedPath();
    }
  }
  endName(APath.size());
  return steps;
}

}  // namespace

INxJsonValue TNxJsonValue::GetPathedValue(std::string_view APath) {
  // An undefined receiver returns itself before the path is split, so even a malformed path does
  // not throw here.
  if (FType == jvUndefined || APath.empty()) return shared_from_this();
  const std::vector<TPathStep> steps = ReadPath(APath);
  INxJsonValue current = shared_from_this();
  for (const TPathStep& step : steps) {
    if (step.IsIndex) {
      INxJsonValue next = current->ChildByIndex(step.Index);
      // An index step on a scalar, or one that misses, yields a fresh undefined node; later name
      // steps keep returning that same node through GetValues.
      current = next ? next : TNxJson::NewValue();
    } else {
      current = current->GetValues(step.Name);
    }
  }
  return current;
}

void TNxJsonValue::SetPathedValue(std::string_view APath, const INxJsonValue& AValue) {
  std::vector<std::string_view> names;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= APath.size(); ++i) {
    // Brackets are rejected outright, because this walk follows member names only.
    if (i < APath.size() && (APath[i] == '[' || APath[i] == ']')) MalformedPath();
    if (i == APath.size() || APath[i] == '.') {
      if (i > start) names.push_back(APath.substr(start, i - start));
      start = i + 1;
    }
  }
  if (names.empty()) MalformedPath();
  INxJsonValue current = shared_from_this();
  for (std::size_t i = 0; i + 1 < names.size(); ++i) {
    const std::string name(names[i]);
    INxJsonValue next = current->GetValues(name);
    // A member that exists and is not undefined is kept; if it is a scalar, the next Add on it
    // turns it into an object and its value is lost.
    if (next->IsUndefined()) {
      next = TNxJson::NewValue();
      current->Add(name, next);
    }
    current = next;
  }
  current->Add(std::string(names.back()), AValue);
}

void TNxJsonValue::Delete(std::string_view APath) {
  const std::vector<TPathStep> steps = ReadPath(APath);
  if (steps.empty()) return;
  // chain[k] is the parent of the node that steps[k] reaches.
  std::vector<INxJsonValue> chain{shared_from_this()};
  for (std::size_t k = 0; k + 1 < steps.size(); ++k) {
    const TPathStep& step = steps[k];
    INxJsonValue next = step.IsIndex ? chain.back()->ChildByIndex(step.Index) : chain.back()->ChildByName(step.Name);
    // A missing part ends the delete without changing anything.
    if (!next) return;
    chain.push_back(std::move(next));
  }
  auto removeStep = [](TNxJsonValue& AParent, const TPathStep& AStep) {
    if (!AStep.IsIndex) return AParent.Remove(AStep.Name);
    // An index step on an object removes the member at that position in sorted-name order.
    if (!AParent.ChildByIndex(AStep.Index)) return false;
    const auto at = static_cast<std::ptrdiff_t>(AStep.Index);
    if (AParent.FType == jvObject)
      AParent.FMembers.erase(AParent.FMembers.begin() + at);
    else
      AParent.FElements.erase(AParent.FElements.begin() + at);
    return true;
  };
  if (!removeStep(*chain.back(), steps.back())) return;
  // For {"a":{"b":{"c":1}}}, Delete("a.b.c") removes c, then b from a, then a from the root; the
  // loop stops at k = 1, so the root itself stays, as {}.
  for (std::size_t k = chain.size() - 1; k > 0; --k) {
    const TJSONType kind = chain[k]->FType;
    if ((kind != jvObject && kind != jvArray) || chain[k]->Count() != 0) break;
    removeStep(*chain[k - 1], steps[k - 1]);
  }
}
