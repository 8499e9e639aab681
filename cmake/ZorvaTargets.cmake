# Shared settings for every target of the project.
function(zorva_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(ZORVA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
    # g++ 12 at -O3 reports false overlaps inside libstdc++'s string copies.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-error=restrict)
    endif()
  endif()
endfunction()

# zorva_library(name dir [dependencies...]): a static library built from every source below
# dir, with src/ on its include path. A folder without sources yet makes no target.
function(zorva_library target dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_library(${target} STATIC ${sources})
  add_library(Zorva::${target} ALIAS ${target})
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/src>
    $<INSTALL_INTERFACE:include/zorva>)
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_link_libraries(${target} PUBLIC ${ARGN})
  # The headers need C++20, so whatever includes them gets it.
  target_compile_features(${target} PUBLIC cxx_std_20)
  zorva_defaults(${target})
  set_property(GLOBAL APPEND PROPERTY ZORVA_LIBRARIES ${target})
endfunction()
