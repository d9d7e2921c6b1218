% VESK_SET_TUBE_OUT_MT  (help text follows)
