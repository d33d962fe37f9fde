#include "cg/Node.h"

namespace cg {

Node::~Node() = default;

} // namespace cg
