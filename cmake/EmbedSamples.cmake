# Writes the given TOML files into `output` as {"stem", R"toml(text)toml"} initialisers, so that the
# command carries its sample values with it.
function(quorle_embed_samples output)
  set(initialisers "")
  foreach(file IN LISTS ARGN)
    get_filename_component(stem ${file} NAME_WE)
    file(READ ${file} text)
    string(APPEND initialisers "{\"${stem}\", R\"toml(${text})toml\"},\n")
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARGN})
  file(CONFIGURE OUTPUT ${output} CONTENT "@initialisers@" @ONLY)
endfunction()
