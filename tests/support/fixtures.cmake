# The fixture makers that the tests and the benchmarks share (sound files, tagged files, hostile files, disc images,
# the seams' stand-ins and the simulated drive), each compiled once for both.
add_library(sonavi_fixtures STATIC
  ${CMAKE_CURRENT_LIST_DIR}/audio_fixtures.cpp ${CMAKE_CURRENT_LIST_DIR}/tag_fixtures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fake_seams.cpp ${CMAKE_CURRENT_LIST_DIR}/hostilesoundfiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hostiletagfiles.cpp ${CMAKE_CURRENT_LIST_DIR}/cd_image.cpp)
set_target_properties(sonavi_fixtures PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16 AUTOMOC OFF)
target_include_directories(sonavi_fixtures PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(sonavi_fixtures PUBLIC sonavi_core)
# Scaffolding like the tests' own: unoptimised and uninstrumented in the test build (see tests/CMakeLists.txt).
target_compile_options(sonavi_fixtures PRIVATE $<$<CONFIG:Debug>:-O0>)
if(SONAVI_SANITIZE)
  target_compile_options(sonavi_fixtures PRIVATE -fno-sanitize=undefined -fno-sanitize=address)
endif()

# The simulated MMC drive that stands in for a real one in every burner test and in the burn benchmark.
if(TARGET discwright)
  file(GLOB BURNER_SUPPORT_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/../support_burner/*.cpp)
  add_library(sonavi_test_burner STATIC ${BURNER_SUPPORT_SOURCES})
  target_include_directories(sonavi_test_burner PUBLIC ${CMAKE_CURRENT_LIST_DIR}/../support_burner)
  target_link_libraries(sonavi_test_burner PUBLIC discwright Qt6::Core)
endif()
