#pragma once
// The phone's back key (Escape on the desktop) on a menu page: runs the page's own way back, as
// its back button does. Put one on each page that has a way back; only the page on show
// answers, and one press goes back one page.
#include "platform/core/behaviour.h"
#include "platform/core/event_list.h"

namespace gs {

class BackKey : public Behaviour {
public:
    EventList onBack;  // authored: usually the same call as the page's back button

    static void reflect(Reflect<BackKey>& r);
    void update() override;

private:
    // The frame whose press already went back a page.
    static const Engine* handledEngine_;
    static long handledFrame_;
};

}  // namespace gs
