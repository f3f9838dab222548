# Empties the tests' working folder (MODE=empty), or fails naming what the tests
# left in it (MODE=check).
if(MODE STREQUAL "empty")
  file(REMOVE_RECURSE ${FOLDER})
  file(MAKE_DIRECTORY ${FOLDER})
else()
  file(GLOB stray RELATIVE ${FOLDER} ${FOLDER}/*)
  if(stray)
    message(FATAL_ERROR "tests wrote into their working folder ${FOLDER}: ${stray}")
  endif()
endif()
