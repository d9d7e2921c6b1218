#include "lossy_column.h"

#include <cstddef>

#include "lossy_impulse.h"

void lossy_column_begin(LossyColumn* c, double alpha, double dt, double cp, double delay, int nt) {
  c->alpha = alpha;
  c->dt = dt;
  c->cp = cp;
  c->delay = delay;
  c->nt = nt;
}

void lossy_column_add(LossyColumn* c, double r, int k, double weight) {
  c->r.push_back(r);
  c->k.push_back(k);
  c->w.push_back(weight);
}

void lossy_column_end(LossyColumn* c, double* column) {
  for (std::size_t e = 0; e < c->r.size(); ++e)
    add_lossy_impulse(c->alpha, c->r[e], c->k[e], c->dt, c->cp, column, c->nt, c->w[e]);
}
