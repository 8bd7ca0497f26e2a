# Screens of this folder registered for the link router.
list(APPEND FEATURE_SOURCES
  TakeawayScreens.h TakeawayScreens.cpp
  GoodsDetaillController.h GoodsDetaillController.cpp
  GoodsRecommendController.h GoodsRecommendController.cpp
  GoodsRecommendSideController.h GoodsRecommendSideController.cpp
  ShopDetailController.h ShopDetailController.cpp
)
