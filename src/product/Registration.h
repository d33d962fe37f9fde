#pragma once

namespace vireo {

/// Registers the product's classes with the class registry and sets the product's file tag, once
/// (before main as well). Safe to call again.
void registerProductClasses();

} // namespace vireo
