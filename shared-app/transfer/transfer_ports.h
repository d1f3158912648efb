#pragma once
// The TCP ports of the file transfer: the serving manager offers the group
// calendar ".\kelmoschLAN" on one (its ServerSocket1), every user program its
// own calendar ".\kelmoschLAN2" on the other (its ServerSocket2).
#include <QtGlobal>

namespace kelmo {

inline constexpr quint16 kManagerPort = 8764;
inline constexpr quint16 kUserPort = 8767;

} // namespace kelmo
