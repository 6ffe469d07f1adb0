# kelvra_layer(NAME) builds every .cpp of the calling folder into the static
# library kelvra_NAME with the alias kelvra::NAME; headers are included as
# "<layer>/<file>.h" from src/.
function(kelvra_layer name)
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB _headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(GLOB _resources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  if(NOT _sources)
    # A layer whose first sources have not been written yet still links.
    set(_empty ${CMAKE_CURRENT_BINARY_DIR}/kelvra_${name}_empty.cpp)
    file(WRITE ${_empty} "")
    set(_sources ${_empty})
  endif()
  add_library(kelvra_${name} STATIC ${_sources} ${_headers} ${_resources})
  add_library(kelvra::${name} ALIAS kelvra_${name})
  target_include_directories(kelvra_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()
