% VESK_TAPER  (help text follows)
