// Something the shared DragController can pick up: towers and powerups. The controller offers
// the drag to the draggables under the finger, nearest first, until one accepts; later it tells
// the accepted one that the drag is over.
#pragma once

class IDraggable {
public:
    virtual ~IDraggable() = default;
    // Accepts the drag (true) or refuses it (false), letting the next candidate have it.
    virtual bool BeginDrag() = 0;
    // The drag ends: the pointer was released or the drag was cancelled.
    virtual void EndDrag() = 0;
};
