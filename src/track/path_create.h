#pragma once
#include <vector>

#include "platform/registry.h"

namespace velora::track {

// Lays a trail of path pieces at create_point, one each time 0.01 s have
// gathered (about one per frame), from its start until stop_path.
class path_create : public Component {
public:
  std::vector<TemplateRef> path; // only the first entry is used
  ObjRef create_point;
  bool create_path = true;

  void start() override;
  void update() override;
  void stop_path();

  VELORA_FIELDS(path, create_point, create_path, tim)
  VELORA_OPS(stop_path)

private:
  void lay() const;
  float tim = 0;
};

} // namespace velora::track
