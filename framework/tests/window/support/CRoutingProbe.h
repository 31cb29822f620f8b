#pragma once
// A touchable display object with an area of its own (its size) that records every pointer and key notification the window sends it (with the stage
// coordinates it was given) and focus changes, into a log that several probes share, and answers a set result.

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectMatrix.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvwindowtest {

struct SRoutingCall {
    std::string object;
    std::string call;
    int xstage = 0;
    int ystage = 0;
    CKtvVariant message;
};

struct SRoutingLog {
    std::mutex mutex;
    std::vector<SRoutingCall> calls;

    std::vector<SRoutingCall> Take()
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<SRoutingCall> taken;
        taken.swap(calls);
        return taken;
    }
    // "object.call" for every call, in order.
    std::vector<std::string> TakeNames()
    {
        std::vector<std::string> names;
        for (const SRoutingCall& c : Take())
            names.push_back(c.object + "." + c.call);
        return names;
    }
};

class CRoutingProbe : public libzarn::CDisplayObject {
public:
    // A visible, touchable object with the rectangle (x, y, width, height) in its parent's coordinates.
    static std::shared_ptr<CRoutingProbe> Make(const std::string& name, std::shared_ptr<SRoutingLog> spLog, int x, int y,
                                             int width, int height)
    {
        auto probe = std::make_shared<CRoutingProbe>();
        probe->SetID(name);
        probe->m_strName = name;
        probe->m_spLog = std::move(spLog);
        probe->SetPos(x, y);
        probe->SetSize(width, height);
        probe->SetTouchable(true);
        return probe;
    }

    // Its own rectangle (0, 0, width, height) carried into the target's coordinates, as a drawn object's quad is.
    void GetBounds(libzarn::IDisplayObject* target, libzarn::TRect<int>& out) override
    {
        glm::mat4 m;
        CalculateTransformationMatrix(target, m);
        const glm::vec3 a = libzarn::displaymatrix::Apply(m, 0.0f, 0.0f);
        const glm::vec3 b = libzarn::displaymatrix::Apply(m, float(GetWidth()), float(GetHeight()));
        out = libzarn::TRect<int>(int(std::min(a.x, b.x)), int(std::min(a.y, b.y)), int(std::max(a.x, b.x)),
                                  int(std::max(a.y, b.y)));
    }

    bool OnLClick(const CKtvVariant& m) override { return Record("LClick", m); }
    bool OnLDblClick(const CKtvVariant& m) override { return Record("LDblClick", m); }
    bool OnLClickEnd(const CKtvVariant& m) override { return Record("LClickEnd", m); }
    bool OnMClick(const CKtvVariant& m) override { return Record("MClick", m); }
    bool OnMDblClick(const CKtvVariant& m) override { return Record("MDblClick", m); }
    bool OnMClickEnd(const CKtvVariant& m) override { return Record("MClickEnd", m); }
    bool OnRClick(const CKtvVariant& m) override { return Record("RClick", m); }
    bool OnRDblClick(const CKtvVariant& m) override { return Record("RDblClick", m); }
    bool OnRClickEnd(const CKtvVariant& m) override { return Record("RClickEnd", m); }
    bool OnMouseOver(const CKtvVariant& m) override { return Record("Over", m); }
    bool OnMouseMove(const CKtvVariant& m) override { return Record("Move", m); }
    bool OnMouseLeave(const CKtvVariant& m) override { return Record("Leave", m); }
    bool OnMouseWheel(const CKtvVariant& m) override { return Record("Wheel", m); }
    bool OnKeyDown(const CKtvVariant& m) override { return Record("KeyDown", m); }
    bool OnKeyUp(const CKtvVariant& m) override { return Record("KeyUp", m); }
    bool OnCharKey(const CKtvVariant& m) override { return Record("Char", m); }
    void SetFocusedState(bool focused) override
    {
        if (focused != GetFocusedState())
            Record(focused ? "Focus" : "Blur", CKtvVariant());
        CDisplayObject::SetFocusedState(focused);
    }

    // What the notifications answer.
    bool m_bHandles = true;

private:
    bool Record(const char* call, const CKtvVariant& m)
    {
        if (m_spLog) {
            std::lock_guard<std::mutex> lock(m_spLog->mutex);
            m_spLog->calls.push_back(SRoutingCall{m_strName, call, Read(m, "xstage"), Read(m, "ystage"), m});
        }
        return m_bHandles;
    }
    static int Read(const CKtvVariant& m, const char* key)
    {
        CKtvVariant* value = nullptr;
        return m.GetExistingValueRaw(key, value) && value ? value->AsInt() : -1;
    }

    std::string m_strName;
    std::shared_ptr<SRoutingLog> m_spLog;
};

} // namespace ktvwindowtest
