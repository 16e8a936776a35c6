#pragma once
// Converter power factor and frame-rotation products for the power-flow and
// dynamics models. None of these routines keeps state or reports anything.
#include "core/numeric/Complex.hpp"

namespace kx {

// tan(phi) = Q / P of a line-commutated converter.
//   alpha   firing angle (extinction angle for an inverter), radians
//   Id      DC current; Xc commutating reactance; Eac AC voltage at the valve
//           side of the converter transformer (consistent units, e.g. kA,
//           ohm, kV)
//   bridges number of bridges; Vd DC voltage
// Large angles (alpha > pi/3) use cos(phi) ~ Vd / Vdo; small angles use the
// commutation overlap.
double ConverterTanPhi(double alpha, double Id, double Xc, double Eac, double bridges, double Vd);

// first := Im(z1 * conj z2), second := Re(z1 * conj z2); returns second. With
// z1 = (cos delta, sin delta) of a rotor angle these are the d-axis and q-axis
// components of the network-frame quantity z2.
double ComplexTimesConjParts(const VmDComplex& z1, const VmDComplex& z2, double& first,
                             double& second);
// The same with z1 = a + jb and z2 = c + jd.
double ComplexTimesConjPartsOfReals(double a, double b, double c, double d, double& first,
                                    double& second);
// w := z * (re - j im); returns w.im. Note the order: imaginary part first.
double ComplexTimesConj(const VmDComplex& z, double im, double re, VmDComplex& w);

}  // namespace kx
