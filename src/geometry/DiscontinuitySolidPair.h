#pragma once

// The least of the contact-list record that a geometry point needs: the record's line contact
// and its angle key, read and rewritten when a point sorts its links. The contact-list code
// extends this class with the rest of its data.

namespace kfx {

class LineContact;

class DiscontinuitySolidPair {
public:
    DiscontinuitySolidPair() = default;
    DiscontinuitySolidPair(LineContact* contact, double angleKey)
        : lineContact_(contact), angleKey_(angleKey) {}
    virtual ~DiscontinuitySolidPair() = default;

    /// Stores the line contact and the angle key (radians) in one step.
    void set(LineContact* contact, double angleKey) {
        lineContact_ = contact;
        angleKey_ = angleKey;
    }
    LineContact* lineContact() const { return lineContact_; }
    /// The angle (radians) by which the records are ordered around their point.
    double angleKey() const { return angleKey_; }

private:
    LineContact* lineContact_ = nullptr;
    double angleKey_ = 0.0;
};

} // namespace kfx
