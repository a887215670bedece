# One libFuzzer binary per tests/fuzz/targets/<name>.cpp, named fuzz_<name>.
file(GLOB FUZZ_TARGET_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/targets/*.cpp)
foreach(source ${FUZZ_TARGET_SOURCES})
  get_filename_component(name ${source} NAME_WE)
  add_executable(fuzz_${name} ${source})
  target_link_libraries(fuzz_${name} PRIVATE rubout_gallery)  # the saved gift states, and game and net below
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_compile_definitions(fuzz_${name} PRIVATE RUBOUT_FUZZ_DATA="${CMAKE_SOURCE_DIR}/data")
endforeach()
