# The kit's helpers, controls, feedback views and image helpers.
list(APPEND KIT_SOURCES
  KitMetrics.h
  KitWindows.h KitWindows.cpp
  ViewFading.h ViewFading.cpp
  UIColorHex.h UIColorHex.cpp
  GXThemeManager.h GXThemeManager.cpp
  GXObject.h
  UIViewExtend.h UIViewExtend.cpp
  UIScreenExtend.h UIScreenExtend.cpp
  UIViewFrame.h UIViewFrame.cpp
  UIImageExtend.h UIImageExtend.cpp
  UILabelExtend.h UILabelExtend.cpp
  UITextFieldExtend.h UITextFieldExtend.cpp
  NSBundleGXExtend.h NSBundleGXExtend.cpp
  NSStringExtend.h NSStringExtend.cpp
  NSDateExtend.h NSDateExtend.cpp
  GXLineView.h GXLineView.cpp
  GXSearchBar.h GXSearchBar.cpp
  GXSelectedTopBar.h GXSelectedTopBar.cpp
  WQDatePicker.h WQDatePicker.cpp
  GXSwitch.h GXSwitch.cpp
  WQSegmentedItem.h WQSegmentedItem.cpp
  WQSegmentedControl.h WQSegmentedControl.cpp
  GXIMMessage.h GXIMMessage.cpp
  GXTipView.h GXTipView.cpp
  GXProgressIndicator.h GXProgressIndicator.cpp
  GXActivity.h GXActivity.cpp
  MessageAlert.h MessageAlert.cpp
  GXAlertBackgroundView.h GXAlertBackgroundView.cpp
  GXAlertView.h GXAlertView.cpp
  GXActionSheetView.h GXActionSheetView.cpp
  GXPostNoticeView.h GXPostNoticeView.cpp
  UIImageScale.h UIImageScale.cpp
  UIImageEffects.h UIImageEffects.cpp
  RFImageToDataTransformer.h
  GXCachedImageView.h GXCachedImageView.cpp
)
