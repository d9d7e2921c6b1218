% VESK_SET_TUBE_IN_MT  (help text follows)
