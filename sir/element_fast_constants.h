// The constants of the element pass's fast road (element_pass_hwy.cpp):
// formed from a sink's window and a form's shared extra delay, kept in the
// sink and formed again only when that extra delay changes.
#pragma once

struct FastConstants {
  double K;              // 1000 / cp / dt (samples per mm)
  double D;              // delay / dt (samples)
  double idt;            // 1 / dt
  double weight_factor;  // 1000 / (2 pi dt): the weight is amp weight_factor / r
  double nt;             // samples in the window
  double extra;          // shared extra delay / dt (samples): terms.extra * idt
  double apart;          // how near a half-integer an accepted position may lie: 0.5 less the error bound and a margin
  bool usable;           // the constants are finite and dt lies where the bounds hold
};
