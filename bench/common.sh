# Shared by the bench scripts (sourced): the median of numbers, and the CPUs this shell may
# run on, as a list (cpu_list) and as taskset's argument (all_cpus).

median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

mapfile -t cpu_list < <(taskset -pc $$ | awk -F': ' '{print $2}' | tr ',' '\n' |
  awk -F- '{if (NF == 2) for (i = $1; i <= $2; i++) print i; else print $1}')
# shellcheck disable=SC2034  # used by the scripts that source this one
all_cpus=$(IFS=,; echo "${cpu_list[*]}")
