at 5 tap
at 4 tap
