/*
 * Steps a borrowed sink, which must outlive this object because the destructor hides it; every
 * member accepts a null sink.
 */
#include "app/core/PhaseProgress.h"

namespace polyfold {

PhaseProgress::PhaseProgress(ProgressSink* sink, int phases) : sink_(sink)
{
    if (!sink_) return;
    sink_->setRange(0, phases);
    sink_->setStep(1);
    sink_->setPosition(0);
    sink_->show();
}

PhaseProgress::~PhaseProgress()
{
    if (sink_) sink_->hide();
}

void PhaseProgress::next()
{
    if (sink_) sink_->stepIt();
}

} // namespace polyfold
