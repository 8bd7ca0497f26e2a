# The people tiles of 10,000 people beside a plain QListView (people_tiles_bench).
add_executable(people_tiles_bench PeopleTilesBench.cpp)
target_link_libraries(people_tiles_bench PRIVATE campus_people campus_peers Qt6::Widgets)
