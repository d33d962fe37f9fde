#pragma once

namespace mpl {

class Matrix;

/// Back ends of brands whose solver is not part of this application. A solve prints a line to
/// standard output and returns 0; the matrix then marks the problem as not solved by an error.

class XpressMatrix {
public:
    explicit XpressMatrix(Matrix*) {}
    virtual ~XpressMatrix() = default;
    double solve();
};

class GlpkMatrix {
public:
    explicit GlpkMatrix(Matrix*) {}
    virtual ~GlpkMatrix() = default;
    double solve();
};

class PcxMatrix {
public:
    /// Sets the matrix's optimiser text.
    explicit PcxMatrix(Matrix* matrix);
    virtual ~PcxMatrix() = default;
    double solve();

private:
    Matrix* matrix_;
};

class GipalsMatrix {
public:
    explicit GipalsMatrix(Matrix*) {}
    virtual ~GipalsMatrix() = default;
    double solve();
};

/// Has no solve: the matrix answers 0 for this brand.
class GurobiMatrix {
public:
    explicit GurobiMatrix(Matrix*) {}
    virtual ~GurobiMatrix() = default;
};

} // namespace mpl
