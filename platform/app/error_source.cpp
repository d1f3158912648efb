/*
 * Runs a handler and turns an escaping exception into text for standard error and then for the box
 * or the note, chosen by boxOpen_, which is true only while showError() runs.
 */
#include "platform/app/error_source.h"

#include "platform/app/application.h"
#include "platform/app/ask_service.h"

#include <cstdio>
#include <optional>

namespace kelmo {

ErrorSource::ErrorSource(std::function<void(const QString& text)> note) : note_(std::move(note)) {
}

bool ErrorSource::guarded(const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (...) {
        const std::optional<QString> text = Application::errorMessage(std::current_exception());
        if (!text)
            return false;
        std::fprintf(stderr, "%s\n", text->toLocal8Bit().constData());
        if (boxOpen_) {
            note_(*text);
            return false;
        }
        boxOpen_ = true;
        try {
            ask().showError(*text);
        } catch (...) {
            // The box itself failed; the text went to stderr above.
        }
        // Reached even when the box throws; a flag left set would send later failures to the note
        // only.
        boxOpen_ = false;
        return false;
    }
}

} // namespace kelmo
