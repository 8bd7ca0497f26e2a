# The version check, system notices and reports, and the registration of the feature screens
# that the link router opens.
list(APPEND APP_SOURCES
  NoticeMetrics.h
  GXNoticeDialogView.h GXNoticeDialogView.cpp
  GXVersion.h GXVersion.cpp
  GXVersionView.h GXVersionView.cpp
  GXUpgrade.h GXUpgrade.cpp
  SysNotice.h SysNotice.cpp
  GXSysNoticeView.h GXSysNoticeView.cpp
  GXSysNotice.h GXSysNotice.cpp
  GXAccuse.h GXAccuse.cpp
  GXFeatureScreens.h GXFeatureScreens.cpp
)
