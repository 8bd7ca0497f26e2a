# The pull-to-refresh list, grouped cells, the screen base classes, the navigation bar and the
# location map screen.
list(APPEND KIT_SOURCES
  ScreenMetrics.h
  RotatingImageView.h RotatingImageView.cpp
  RefreshTableHeaderDelegate.h
  RefreshTableHeaderView.h RefreshTableHeaderView.cpp
  GXPullUpRefreshView.h GXPullUpRefreshView.cpp
  GXCell.h GXCell.cpp
  UIScrollViewExtend.h UIScrollViewExtend.cpp
  GXManualLoadMoreView.h GXManualLoadMoreView.cpp
  GXPullRefreshTableViewDelegate.h
  GXPullRefreshTableView.h GXPullRefreshTableView.cpp
)
list(APPEND KIT_SOURCES
  GXNavigationBar.h GXNavigationBar.cpp
  YouMengController.h YouMengController.cpp
  GXController.h GXController.cpp
  GXStatisticController.h
  GXTableViewController.h GXTableViewController.cpp
  GXPullTableViewController.h GXPullTableViewController.cpp
  UIViewControllerExtend.h UIViewControllerExtend.cpp
  UINavigationControllerBackSwipe.h UINavigationControllerBackSwipe.cpp
)
list(APPEND KIT_SOURCES
  GXAnnotation.h
  GXMapView.h GXMapView.cpp
  GXLocationController.h GXLocationController.cpp
)
list(APPEND KIT_SOURCES
  SideDrawerController.h SideDrawerController.cpp
)
