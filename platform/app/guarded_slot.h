#pragma once
// A command connected to a signal of Qt's own widgets (a button's click, a
// menu item's trigger) runs inside Qt's code, which is not written to be
// unwound: an exception passing through it leaks and leaves the widget half
// updated. The command's exception is therefore shown where it is connected,
// as the event loop's error box would show it, and never reaches Qt.
#include "platform/app/application.h"

#include <utility>

namespace kelmo {

template <typename Object, typename Method> auto guardedSlot(Object* object, Method method) {
    return [object, method] { Application::guarded([&] { (object->*method)(); }); };
}

template <typename Handler> auto guardedSlot(Handler handler) {
    return [handler = std::move(handler)] { Application::guarded(handler); };
}

} // namespace kelmo
