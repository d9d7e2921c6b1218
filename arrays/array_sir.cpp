/*
 * Forms the response of a whole array at one observation point. One sink is opened on the caller's
 * column, each element gets its delays and weight from the laws, and the kernel adds its
 * contribution to that sink; closing the sink yields the returned status.
 */
#include "array_sir.h"

ArrayElement array_element(const ArrayDrive& drive, const ArrayExtent& extent, int j, double cp) {
  const double* c = drive.centres;
  // A non-null focus_delays overrides drive.focus. The same test chooses a below, so a delay in us
  // is never taken for a depth in mm.
  const FocusMethod focus = drive.focus_delays ? FocusMethod::UserDefined : drive.focus;
  ArrayElement element;
  element.centre = element_centre(c, drive.Ne, j);
  const double a = drive.focus_delays ? drive.focus_delays[j] : drive.F;
  element.focus_delay = focusing_delay(focus, a, element.centre.x, element.centre.y, extent, cp);
  element.steer_delay =
      steering_delay(drive.steer, drive.theta, drive.phi, element.centre.x, element.centre.y, extent, cp);
  element.weight = apodization_weight(drive.apod_switch, drive.apod, j, drive.apod_weights, element.centre.x,
                                      element.centre.y, extent.rmax, drive.p);
  return element;
}

int array_sir(const ArrayDrive& drive, const void* geometry, ArrayElementKernel kernel, const Point3& point,
              double dt, int nt, double delay, double cp, double alpha, double* column, int level) {
  ElementSink sink;
  element_sink_begin(&sink, dt, delay, cp, alpha, nt, level, column);
  ElementChunk chunk;
  const int Ne = drive.Ne;
  const double* c = drive.centres;
  const ArrayExtent extent = array_extent(c, c + Ne, Ne);
  for (int j = 0; j < Ne; ++j) {
    if (!element_sink_watch(&sink)) break;  // elements with no surface element cost time too
    const ArrayElement element = array_element(drive, extent, j, cp);
    kernel(geometry, point, element, &sink, &chunk);
    // Tested before the resume, while the sink still shows how this element ended.
    if (sink.interrupted || (sink.stopped && sink.status == Stop)) break;
    element_sink_resume(&sink);  // ParallelStop ends only this element
  }
  return element_sink_end(&sink);
}
