% VESK_SET_DISC_MT  (help text follows)
