// A listener to the world that keeps everything it is told, for tests.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "world/GameEvents.h"

/// One event as heard.
struct Heard
{
    GameEventKind kind;
    int subject;
    int tileX;
    int tileY;
    bool operator==(const Heard&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Heard& heard)
{
    return out << "{kind " << int(heard.kind) << ", type " << heard.subject << ", tile " << heard.tileX << ","
               << heard.tileY << "}";
}

class CRecordingSink final : public CGameEventSink
{
public:
    void Happened(const GameEvent& event) override
    {
        heard.push_back({event.kind, event.subject, event.tileX, event.tileY});
    }
    void ButtonPressed(const char* window) override { buttons.push_back(window); }

    std::vector<Heard> heard;          ///< world events, oldest first
    std::vector<std::string> buttons;  ///< pressed buttons' names, oldest first
};
