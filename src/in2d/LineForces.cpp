/*
 * Combines the duals at a segment's two ends into its shear, normal force and moment, then adds
 * self weight, seismic load and pore water as signed terms on those three outputs.
 */
#include "in2d/LineForces.h"

namespace in2d {

void lineForces(const LineForceInput& in, double& shear, double& normal, double& moment) {
    const double c = in.c;
    const double s = in.s;
    const double l = in.length;
    const double dx = in.start.x - in.end.x;
    const double dy = in.start.y - in.end.y;
    shear = c * dx + s * dy;
    normal = s * dx - c * dy;
    moment = l / 2 * (s * (in.start.x + in.end.x) - c * (in.start.y + in.end.y)) + in.start.rotation -
             in.end.rotation;

    const double r = in.selfWeightFactor;
    const double lambda = in.adequacy;
    const double p = in.weightAdequacy ? lambda : 1.0;
    const double gamma = in.unitWeight;
    const bool solid = in.zoneDimension == 3;
    const double area = solid ? in.columnArea : 0.0;
    const double mx = solid ? in.columnMomentX : 0.0;
    const double my = solid ? in.columnMomentY : 0.0;

    // Negative for a column with weight, so on a horizontal segment with c = 1 the weight lowers
    // the normal force: area 2, unit weight 20 and factor 1 give -40 when p is 1.
    const double wv = -area * gamma * r;
    const double j = in.rotationsActive ? l * l * l / 12 : 0.0;
    const double lever = -gamma * r * (mx + j * s);
    normal += wv * p * c;
    shear -= wv * p * s;
    moment -= lever * p;

    const double kh = in.seismicHorizontal * (in.seismicHorizontalAdequacy ? lambda : 1.0);
    const double kv = in.seismicVertical * (in.seismicVerticalAdequacy ? lambda : 1.0);
    if (kh != 0.0) {
        normal -= kh * wv * s;
        shear -= kh * wv * c;
        moment -= gamma * r * (my - j * c) * kh;
    }
    if (kv != 0.0) {
        normal += kv * wv * c;
        shear -= kv * wv * s;
        moment -= kv * lever;
    }
    // Must follow the weight and seismic terms, which would otherwise put a moment back.
    if (!in.rotationAllowed)
        moment = 0.0;

    // kv already carries its own adequacy scaling here. A solid outside a material check and a
    // boundary inside one get no water term.
    if (in.hasPoreWater) {
        if (solid && in.materialCheck)
            normal += (kv + p) * in.poreForce;
        else if (in.zoneDimension == 2 && !in.materialCheck)
            normal -= (kv + p) * in.poreForce;
    }
}

} // namespace in2d
