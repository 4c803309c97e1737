// The document's progress window for Python: hands (position, lower, upper)
// to an optional callable after every step of a batched run. A callable that
// raises stops the run at its next batch boundary; the error is kept for the
// caller to raise once the command has ended.
#pragma once

#include "app/core/Interfaces.h"

#include <pybind11/pybind11.h>

#include <optional>

namespace polyfold::python {

class PythonProgress : public ProgressSink {
public:
    pybind11::object callback = pybind11::none();
    std::optional<pybind11::error_already_set> failure;

    void setRange(int low, int high) override
    {
        low_ = low;
        high_ = high;
    }
    void setStep(int step) override { step_ = step; }
    void setPosition(int position) override { position_ = position; }
    void stepIt() override
    {
        position_ += step_;
        if (failure) return;
        pybind11::gil_scoped_acquire gil;
        if (callback.is_none()) return;
        try {
            callback(position_, low_, high_);
        } catch (pybind11::error_already_set& error) {
            failure = std::move(error);
        }
    }
    void show() override {}
    void hide() override {}
    bool cancelRequested() override { return failure.has_value(); }

private:
    int low_ = 0, high_ = 0, step_ = 1, position_ = 0;
};

} // namespace polyfold::python
