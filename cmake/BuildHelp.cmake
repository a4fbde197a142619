# Compiles the help project with chmcmd (cmake -P): CHMCMD, PROJECT (the .hhp), WORKDIR
# (a scratch folder; chmcmd writes its "Compiled file" relative to where it runs) and
# OUTPUT (where the finished file goes). chmcmd reports missing pages, pictures and
# style sheets only as warnings and may still write a file, so any warning fails here
# and nothing half-made is put in place.
# A translation's help shares the English style sheet: with STYLE given, the project is
# compiled from a copy of its folder with that sheet as html/help.css.
file(MAKE_DIRECTORY ${WORKDIR})
if(STYLE)
  get_filename_component(_source ${PROJECT} DIRECTORY)
  get_filename_component(_project_name ${PROJECT} NAME)
  set(_staged ${WORKDIR}/source)
  file(REMOVE_RECURSE ${_staged})
  file(COPY ${_source}/ DESTINATION ${_staged})
  file(COPY_FILE ${STYLE} ${_staged}/html/help.css)
  set(PROJECT ${_staged}/${_project_name})
endif()
get_filename_component(_compiled ${OUTPUT} NAME)
file(REMOVE ${WORKDIR}/${_compiled})
execute_process(COMMAND ${CHMCMD} ${PROJECT}
  WORKING_DIRECTORY ${WORKDIR}
  RESULT_VARIABLE _result
  OUTPUT_VARIABLE _output
  ERROR_VARIABLE _output)
string(REGEX MATCHALL "(Warning|Error|[Ee]xception)[^\n]*" _problems "${_output}")
if(NOT _result EQUAL 0 OR _problems OR NOT EXISTS ${WORKDIR}/${_compiled})
  file(REMOVE ${WORKDIR}/${_compiled})
  message(FATAL_ERROR "chmcmd failed (exit ${_result}) on ${PROJECT}:\n${_output}")
endif()
file(SIZE ${WORKDIR}/${_compiled} _size)
if(_size EQUAL 0)
  message(FATAL_ERROR "chmcmd wrote an empty ${_compiled}:\n${_output}")
endif()
get_filename_component(_output_dir ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${_output_dir})
file(COPY_FILE ${WORKDIR}/${_compiled} ${OUTPUT})
