// The document's progress window for Python: hands (position, lower, upper)
// to an optional callable after every step of a batched run or phase of a
// long command, and looks for a pending Ctrl-C there. A callable that raises,
// or a Ctrl-C, stops a batched run at its next batch boundary; the error is
// kept for the caller to raise once the command has ended.
#pragma once

#include "app/core/Interfaces.h"

#include <pybind11/pybind11.h>

#include <optional>

namespace polyfold::python {

class PythonProgress : public ProgressSink {
public:
    pybind11::object callback = pybind11::none();
    std::optional<pybind11::error_already_set> failure;
    bool cancelAsked = false;  // a batched run was told to stop (it restores the mesh)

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
        // Signal handlers run on the main thread only; elsewhere this is a no-op.
        if (PyErr_CheckSignals() != 0) {
            failure.emplace();
            return;
        }
        if (callback.is_none()) return;
        try {
            callback(position_, low_, high_);
        } catch (pybind11::error_already_set& error) {
            failure = std::move(error);
        }
    }
    void show() override {}
    void hide() override {}
    bool cancelRequested() override
    {
        cancelAsked = failure.has_value();
        return cancelAsked;
    }

private:
    int low_ = 0, high_ = 0, step_ = 1, position_ = 0;
};

} // namespace polyfold::python
