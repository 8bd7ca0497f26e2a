# All grades with 10,000 scores beside a plain QListView (campus_grades_bench).
add_executable(campus_grades_bench CampusGradesBench.cpp)
target_link_libraries(campus_grades_bench PRIVATE campus_campus campus_peers_campus Qt6::Widgets)
