/*
 * Defines the object class and XML level of connections, without own attributes.
 */
#include "eng/Connection.h"

namespace eng {

KFX_DEFINE_OBJECT(Connection, kfx::Object)
ENG_DEFINE_XML_LEVEL(Connection, kfx::Object, "eng::Connection", levelValues_)

void Connection::describeAttributes(kfx::AttributeSet&) {}

} // namespace eng
