# Shared settings for every target of the project.
function(zorva_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# A static library built from every source below DIR, with src/ on its include path.
function(zorva_library target dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  add_library(${target} STATIC ${sources})
  add_library(Zorva::${target} ALIAS ${target})
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/src>
    $<INSTALL_INTERFACE:include/zorva>)
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  zorva_defaults(${target})
endfunction()
