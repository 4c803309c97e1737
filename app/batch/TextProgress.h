// The batch tool's progress bar.
#pragma once

#include "app/core/Interfaces.h"

namespace polyfold {

// A bar on standard error while a long command runs, when it is a terminal.
class TextProgress : public ProgressSink {
public:
    TextProgress();
    void setRange(int low, int high) override;
    void setStep(int step) override;
    void setPosition(int position) override;
    void stepIt() override;
    void show() override;
    void hide() override;

private:
    void draw() const;
    bool terminal_;
    bool shown_ = false;
    int low_ = 0, high_ = 100, step_ = 10, position_ = 0;
};

} // namespace polyfold
