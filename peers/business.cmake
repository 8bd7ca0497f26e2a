# The content and commerce services of the campus platform as local peers: Apache's C++ generator
# run on our IDL into the build folder (processors and types, never committed), handlers that
# answer from a data set and record the decoded arguments, and the demo data set.
set(PEERS_APACHE_DIR ${CMAKE_CURRENT_BINARY_DIR}/apache-thrift)

# peers_apache_thrift(<out var> <idl files>...): one `thrift --gen cpp` run per IDL file; the
# generated sources (types, and one client/processor pair per service) go into <out var>. A file is
# generated again when it or a file it includes changes.
function(peers_apache_thrift out_var)
  set(sources)
  foreach(idl IN LISTS ARGN)
    get_filename_component(stem ${idl} NAME_WE)
    get_filename_component(idl_dir ${idl} DIRECTORY)
    set(depends ${idl})
    file(STRINGS ${idl} include_lines REGEX "^include \"[^\"]+\"")
    foreach(line IN LISTS include_lines)
      string(REGEX REPLACE "^include \"([^\"]+)\".*" "\\1" included "${line}")
      list(APPEND depends ${idl_dir}/${included})
    endforeach()
    set(outputs ${PEERS_APACHE_DIR}/${stem}_types.h ${PEERS_APACHE_DIR}/${stem}_types.cpp)
    list(APPEND sources ${PEERS_APACHE_DIR}/${stem}_types.cpp)
    file(STRINGS ${idl} service_lines REGEX "^service [A-Za-z0-9_]+")
    foreach(line IN LISTS service_lines)
      string(REGEX REPLACE "^service ([A-Za-z0-9_]+).*" "\\1" service "${line}")
      list(APPEND outputs ${PEERS_APACHE_DIR}/${service}.h ${PEERS_APACHE_DIR}/${service}.cpp)
      list(APPEND sources ${PEERS_APACHE_DIR}/${service}.cpp)
    endforeach()
    add_custom_command(
      OUTPUT ${outputs}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PEERS_APACHE_DIR}
      COMMAND thrift --gen cpp:no_skeleton -out ${PEERS_APACHE_DIR} ${idl}
      # A file without structures gets no _types.cpp; an empty one keeps the source list fixed.
      COMMAND ${CMAKE_COMMAND} -E touch ${PEERS_APACHE_DIR}/${stem}_types.cpp
      DEPENDS ${depends}
      COMMENT "thrift --gen cpp ${stem}.thrift (local peers)"
      VERBATIM)
  endforeach()
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()

set(idl_root ${PROJECT_SOURCE_DIR}/src/interfaces)
# Shared identity types that the content and commerce structures carry.
peers_apache_thrift(apache_identity_types
  ${idl_root}/identity/Type.thrift ${idl_root}/identity/Standard.thrift
  ${idl_root}/identity/Identity.thrift)
add_library(peers_thrift_identity_types STATIC ${apache_identity_types}
  ${CMAKE_CURRENT_SOURCE_DIR}/ApacheIdentityOrder.cpp)
target_include_directories(peers_thrift_identity_types PUBLIC ${PEERS_APACHE_DIR})
target_link_libraries(peers_thrift_identity_types PUBLIC PkgConfig::THRIFT)
target_compile_options(peers_thrift_identity_types PRIVATE -w -g0 -O2)
# Apache's classes have nothing for moc (an empty _types.cpp drew a warning from it); the same for
# every library of generated Apache code.
set_target_properties(peers_thrift_identity_types PROPERTIES AUTOMOC OFF)

set(content_idl FileStore Announcement OAnnouncement News ONews ImageList Category WordList)
set(commerce_idl Waiter Ecom Coupon Shop Product ProductList Cart Order Receiving ShopIndex ShopList
    OTakeawayIndex)
set(business_idl)
foreach(name IN LISTS content_idl)
  list(APPEND business_idl ${idl_root}/content/${name}.thrift)
endforeach()
foreach(name IN LISTS commerce_idl)
  list(APPEND business_idl ${idl_root}/commerce/${name}.thrift)
endforeach()
peers_apache_thrift(apache_business ${business_idl})
# The schools and campuses that delivery addresses are chosen from.
peers_apache_thrift(apache_domain ${idl_root}/identity/Domain.thrift)
add_library(peers_thrift_business STATIC ${apache_business} ${apache_domain})
target_link_libraries(peers_thrift_business PUBLIC peers_thrift_identity_types)
target_compile_options(peers_thrift_business PRIVATE -w -g0)
set_target_properties(peers_thrift_business PROPERTIES AUTOMOC OFF)

# The handlers of the fourteen services and the demo data set (tests use both).
campus_library(campus_peers_business
  SOURCES
    BusinessData.h
    BusinessPeer.h BusinessPeer.cpp BusinessPeerHandlers.h
    BusinessPeerContent.cpp BusinessPeerShop.cpp BusinessPeerOrder.cpp
    demo/BusinessDemoData.cpp
    demo/TakeawayTkbaseDemo.cpp
    # The shop pages' demo shops, goods and comments
    demo/TakeawayShopDemo.cpp
    # Schools of the delivery addresses; the cart and receiving demo rows
    BusinessPeerTkcart.cpp demo/TakeawayTkcartDemo.cpp
    # The order lists' demo orders
    demo/TakeawayOrderDemo.cpp
    # The goods pages' demo data
    demo/TakeawayTkgoodsDemo.cpp
  BASE ${PROJECT_SOURCE_DIR}
  LIBS campus_peers peers_thrift_business)

list(APPEND PEERS_DEMO_EXTRA_SOURCES demo/BusinessDemo.cpp)
# The goods and shop comments' authors as the demo people they are.
list(APPEND PEERS_DEMO_EXTRA_SOURCES demo/DemoShoppers.h demo/DemoShoppers.cpp)
# The pictures of the takeaway home and the shop lists.
list(APPEND PEERS_DEMO_EXTRA_SOURCES demo/TakeawayTkbaseFilesDemo.cpp)
# The shop pages' pictures on the file server (compiled on its own: the demo modules' batches stay
# as they were)
list(APPEND PEERS_DEMO_EXTRA_SOURCES demo/TakeawayShopFilesDemo.cpp)
set_source_files_properties(demo/TakeawayShopFilesDemo.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# The pictures of the goods pages.
list(APPEND PEERS_DEMO_EXTRA_SOURCES demo/TakeawayTkgoodsFiles.cpp)
# Compiled on its own, so that the other demo files keep their batches.
set_source_files_properties(demo/TakeawayTkgoodsFiles.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
list(APPEND PEERS_DEMO_EXTRA_LIBS campus_peers_business)
