#pragma once

#include <QObject>
#include <QPointer>

namespace kivelle {

// Points a view model's `member` at `next` and moves its one connection, from
// `signal` of the watched object to `slot` of `receiver`, from the old object
// to the new one. Answers false, doing nothing, when `next` is already there.
template <typename Source, typename Receiver, typename Signal, typename Slot>
bool rewatch(QPointer<Source>& member, Source* next, Receiver* receiver, Signal signal, Slot slot)
{
    if (member == next)
        return false;
    if (member)
        QObject::disconnect(member, nullptr, receiver, nullptr);
    member = next;
    if (member)
        QObject::connect(member.data(), signal, receiver, slot);
    return true;
}

} // namespace kivelle
