#pragma once
// The fixed placements: each lays out the banners on its scene's start.
#include "ads/admob.h"

namespace velora::ads {

// A smart banner at top centre.
class banner_top : public AdmobPlacement {
public:
  void start() override;
};

// A smart banner at bottom centre.
class banner_bottom : public AdmobPlacement {
public:
  void start() override;
};

// The large native banner in the middle, instead of the normal banner.
class netive : public AdmobPlacement {
public:
  void start() override;
};

// Removes the native banner.
class netivhide : public AdmobPlacement {
public:
  void start() override;
};

// Removes the native banner and the normal banner.
class B_hide : public AdmobPlacement {
public:
  void start() override;
};

} // namespace velora::ads
