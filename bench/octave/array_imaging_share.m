% One share of the array imaging bench's workload, for the machine's
% ceiling: share K of N of the 200 x 200 image points (contiguous, as the
% threads take them) on one thread, started at wall-clock time START
% (seconds since the epoch) so that the N processes run side by side.
% Writes the call's wall time (s) to OUT.
%
%   octave --no-gui --norc array_imaging_share.m TOOLBOX PLUGIN K N START OUT
args = argv();
addpath(args{1});
name = args{2}; k = str2double(args{3}); n = str2double(args{4});
start = str2double(args{5}); out = args{6};
nt = 2000; ne = 64; dt = 0.025; cp = 1500;
randn('seed', 23);
D = randn(nt, ne, ne);
E = [((0:ne-1)' - (ne-1)/2) * 0.3, zeros(ne, 2)];
[Z, X] = ndgrid(linspace(5, 35, 200), linspace(-10, 10, 200));
P = [X(:) zeros(numel(X), 1) Z(:)];
Ni = rows(P);
P = P(floor(k * Ni / n) + 1:floor((k + 1) * Ni / n), :);
second = E;
if strcmp(name, 'vesk_das_pw'), second = linspace(-16, 16, ne); end
while time() < start, pause(0.005); end
t = tic();
I = feval(name, D, E, second, dt, 0, cp, P, struct('cpus', 1));
took = toc(t);
f = fopen(out, 'w'); fprintf(f, '%.6f\n', took); fclose(f);
