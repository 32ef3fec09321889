#pragma once
// Keeps what a firmware run shows; `OnProgressMax` lets a test act once the erase is done.
#include <functional>
#include <string>
#include <vector>

#include "loader/loader_view.h"

namespace zv::test {

class RecordingLoaderView : public LoaderView {
 public:
  void ShowStep(const std::string& step) override { Steps.push_back(step); }
  void ShowFaulty(int count) override { Faulty = count; }
  void ShowElapsed(int seconds) override { Elapsed = seconds; }
  void SetProgressMax(int max) override {
    ProgressMax = max;
    if (OnProgressMax) OnProgressMax();
  }
  void SetProgress(int position) override {
    Progress = position;
    if (OnProgress) OnProgress(position);
  }

  std::vector<std::string> Steps;
  int Faulty = 0, Elapsed = -1, ProgressMax = -1, Progress = -1;
  std::function<void()> OnProgressMax;
  std::function<void(int)> OnProgress;
};

}  // namespace zv::test
