# cmake -DFROM=dir -DTO=dir -P copy_tree.cmake: copies the tree FROM into TO,
# writing only the files whose bytes differ, so that programs and tests
# reading TO while a build runs never meet a file half written.
file(GLOB_RECURSE files RELATIVE "${FROM}" "${FROM}/*")
foreach(name ${files})
  get_filename_component(folder "${TO}/${name}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  file(COPY_FILE "${FROM}/${name}" "${TO}/${name}" ONLY_IF_DIFFERENT)
endforeach()
