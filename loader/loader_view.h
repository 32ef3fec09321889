#pragma once
// What the loader window shows while a firmware run goes on; the command-line tool draws the
// same on a terminal. Messages go through Feedback.
#include <string>

namespace zv {

class LoaderView {
 public:
  virtual ~LoaderView() = default;
  virtual void ShowStep(const std::string& /*step*/) {}      // Label1
  virtual void ShowFaulty(int /*count*/) {}                  // Label2
  virtual void ShowElapsed(int /*seconds*/) {}               // Label4
  virtual void SetProgressMax(int /*max*/) {}                // ProgressBar1
  virtual void SetProgress(int /*position*/) {}
};

}  // namespace zv
