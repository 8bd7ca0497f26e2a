# The automatic moc runs go through cmake/moc-project-includes.sh.in, which hands moc the include
# folders of this project only (the reason is in the script). A cold build ran moc on some 430
# headers; each output is the same as with every include folder.

get_target_property(CAMPUS_MOC_EXECUTABLE Qt6::moc IMPORTED_LOCATION)
set(CAMPUS_MOC_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CAMPUS_MOC_BINARY_DIR ${PROJECT_BINARY_DIR})
set(CAMPUS_MOC ${PROJECT_BINARY_DIR}/tools/moc-project-includes)
configure_file(${CMAKE_CURRENT_LIST_DIR}/moc-project-includes.sh.in ${CAMPUS_MOC} @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# campus_moc_project_includes(dir): every target of dir and the folders below it with automatic moc
# runs uses the script.
function(campus_moc_project_includes dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      set_property(TARGET ${target} PROPERTY AUTOMOC_EXECUTABLE ${CAMPUS_MOC})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    campus_moc_project_includes(${subdir})
  endforeach()
endfunction()
