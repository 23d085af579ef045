# Runs `ridgeway` as on a machine without a display and checks that it runs
# its demo to the end: no failed step, one picture per screen of the demo,
# and the folder named where the pictures are.
#   cmake -DGAME=ridgeway -DFOLDER=dir -DDEMO=window_demo.scn -P demo_without_display.cmake
file(REMOVE_RECURSE ${FOLDER})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
          ${GAME} --mute --demo-dir ${FOLDER}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the demo ended with exit code ${result}")
endif()
if(NOT out MATCHES "[0-9]+ passed, 0 failed")
  message(FATAL_ERROR "the demo did not report 0 failed steps")
endif()
# One picture for every screenshot step of the demo.
file(STRINGS ${DEMO} steps REGEX "^screenshot ")
list(LENGTH steps expected)
file(GLOB pictures ${FOLDER}/*.png)
list(LENGTH pictures made)
if(NOT made EQUAL expected OR expected EQUAL 0)
  message(FATAL_ERROR "the demo saved ${made} picture(s), its scenario takes ${expected}")
endif()
if(NOT out MATCHES "${made} screenshot\\(s\\) saved in ${FOLDER}")
  message(FATAL_ERROR "the demo did not say where its pictures are")
endif()
