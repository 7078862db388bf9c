# Run by CPack on the Debian package's files before it packs them.
# Debian keeps games' programs in /usr/games (its policy, 11.11), where `cmake --install` puts them in
# bin. games is bin's sibling, so the programs find their content and modules by the same relative paths.
set(root "${CPACK_TEMPORARY_DIRECTORY}/usr")
file(GLOB programs "${root}/bin/*")
if(NOT programs)
  message(FATAL_ERROR "no programs in ${root}/bin")
endif()
file(MAKE_DIRECTORY "${root}/games")
foreach(program IN LISTS programs)
  get_filename_component(name "${program}" NAME)
  file(RENAME "${program}" "${root}/games/${name}")
endforeach()
file(REMOVE_RECURSE "${root}/bin")

# Stripped as Debian's own tools strip: the compiler's notes go too.
file(GLOB modules "${root}/lib/brimvale/*.so" "${root}/lib/*/brimvale/*.so")
file(GLOB programs "${root}/games/*")
foreach(file IN LISTS programs modules)
  execute_process(COMMAND "${CPACK_BV_STRIP}" --remove-section=.comment --remove-section=.note --strip-unneeded
    "${file}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "could not strip ${file}")
  endif()
endforeach()
